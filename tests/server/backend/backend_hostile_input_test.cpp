// Hostile input against the running backend: each request is refused with a clear status
// and reason, the store is left exactly as it was, and the server goes on serving.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <random>

#include "online/crypto/aes_cipher.h"
#include "online/crypto/base64.h"
#include "online/crypto/rsa_cipher.h"
#include "server/backend/backend_fixture.h"

namespace server::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Every test starts from a store that already has content: a signed-up account (id_, client_) and
// one pending challenge. A request that wrongly deletes or alters rows therefore shows up, as well
// as one that adds some.
class HostileInputTest : public BackendTest {
 public:  // the case table's functions read the helpers
  void SetUp() override {
    BackendTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function. Going on would use a
    // server_ that may be null.
    if (HasFatalFailure()) return;
    client_ = SignedUp("pw", id_);
    fresh_ = NewClient();
    ASSERT_EQ(fresh_->HandShake(), 200);
    ASSERT_EQ(store_->AddPendingChallenge("fb-1", R"({"roomName":"r"})"), store::Status::Ok);
  }

  // Everything the store holds, read from the database itself.
  std::vector<std::string> Snapshot() const {
    // The fixed ORDER BY of each query makes two snapshots comparable element by element. The "--"
    // after each table keeps its end visible, so an empty table still leaves a mark and rows
    // cannot seem to shift from one table to the next.
    std::vector<std::string> all;
    for (const char* sql :
         {"SELECT * FROM accounts ORDER BY id", "SELECT * FROM sessions ORDER BY token_digest",
          "SELECT * FROM purchases ORDER BY seq", "SELECT * FROM pending_challenges ORDER BY seq",
          "SELECT * FROM party_wins ORDER BY party_name"}) {
      auto texts = RawTexts(sql);
      all.insert(all.end(), texts.begin(), texts.end());
      all.push_back("--");
    }
    return all;
  }

  // The key is a parameter so that a case can seal for client_, for fresh_ or under a key that no
  // session has. It has to belong to the token sent along, unless the mismatch is the point of the
  // case.
  std::string Sealed(const json& data, const std::string& key) const {
    return online::AESTest::Encrypt(data.dump(), key).value;
  }
  // Encrypts text as it stands, which lets a case deliver correctly sealed data whose content is
  // not a JSON object. It uses client_'s key, so the form must carry client_'s token.
  std::string SealedText(const std::string& text) const {
    return online::AESTest::Encrypt(text, client_->key).value;
  }
  json Creds(const std::string& password = "pw") const {
    return {{"userId", std::to_string(id_)}, {"password", password}};
  }
  // Takes any JSON value, so the cases can pass text, a fraction, a negative number or
  // 18446744073709551615, which is above the signed 64-bit range. A new account has 1000 gold:
  // deducting 100 works, while 5000 is well formed but refused with 409.
  json Deduct(json amount) const {
    json data = Creds();
    data["amount"] = std::move(amount);
    return data;
  }
  // A form of the signed-in client: its token with `data` sealed under its key.
  std::string Form(const json& data) const {
    return FormEncode({{"data", Sealed(data, client_->key)}, {"token", client_->token}});
  }

  std::int64_t id_ = 0;
  std::unique_ptr<BackendClient> client_;
  std::unique_ptr<BackendClient> fresh_;  // handshaken, signed in to nothing
};

// The body is a function of the fixture because the forms depend on the session keys, tokens and
// account id of the running test.
struct FormCase {
  const char* what;
  const char* endpoint;
  std::function<std::string(const HostileInputTest&)> body;  // null: a GET
  long status;
  const char* reason;  // a part of the plain-text body
};

TEST_P(HostileInputTest, BadRequestsAreRefusedAndChangeNothing) {
  const HostileInputTest& t = *this;
  const std::string longText(200, 'x');
  // 256 bytes is exactly one block of the server's 2048-bit key (2048 / 8), so the length alone
  // gives no ground for refusal and the decryption itself has to fail. The fixed seed repeats the
  // same bytes in every run.
  std::vector<std::uint8_t> noise(256);
  std::mt19937 random(7);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  const std::string notRsa = online::base64::Encode(noise);
  // Really encrypted with the server's public key, so the handshake decrypts it and reaches the
  // length check on the 65-character key. The JSON is 75 bytes, short enough for one RSA block.
  const std::string longKey =
      online::RSA::Encrypt(json{{"key", std::string(65, 'K')}}.dump(), publicKey_).value;

  const std::vector<FormCase> cases = {
      {"a bad percent escape", "signIn",
       [](const HostileInputTest&) { return std::string("data=%zz&token=abc"); }, 400,
       "malformed form"},
      {"a field given twice", "signIn",
       [](const HostileInputTest&) { return std::string("data=a&data=b&token=c"); }, 400,
       "malformed form"},
      {"no token", "signIn",
       [](const HostileInputTest& h) {
         // The data is sealed correctly, which leaves the missing token as the only fault.
         return FormEncode({{"data", h.Sealed(h.Creds(), h.client_->key)}});
       },
       400, "the form needs the fields data and token"},
      {"data not Base64", "signIn",
       [](const HostileInputTest& h) {
         // Four characters is a valid Base64 length, but '@' is not in the alphabet.
         return FormEncode({{"data", "@@@@"}, {"token", h.client_->token}});
       },
       400, "data is not Base64"},
      {"data under another key", "deductCoins",
       [](const HostileInputTest& h) {
         // Decrypting with the wrong key may fail outright or yield garbage that is not JSON,
         // depending on the bytes. The expected reason is therefore just the common start "data ".
         return FormEncode(
             {{"data", h.Sealed(h.Deduct(100), "OtherKey12")}, {"token", h.client_->token}});
       },
       400, "data "},
      {"an unknown token", "deductCoins",
       [](const HostileInputTest& h) {
         // The token names no session, so there is no key to open the data with, and the answer is
         // 401 rather than the 400 of a malformed form.
         return FormEncode(
             {{"data", h.Sealed(h.Deduct(100), h.client_->key)}, {"token", std::string(48, '0')}});
       },
       401, "unknown or expired token"},
      {"a wrong password", "deductCoins",
       [](const HostileInputTest& h) {
         // The session is valid and the form opens, yet the password inside is checked as well: a
         // token alone does not allow a deduction.
         json data = h.Deduct(100);
         data["password"] = "not-pw";
         return h.Form(data);
       },
       401, "wrong user id or password"},
      {"a wrong password at sign-in", "signIn",
       [](const HostileInputTest& h) {
         // Key and token both come from fresh_, so the form opens and the refusal concerns the
         // password only.
         return FormEncode(
             {{"data",
               h.Sealed({{"userId", std::to_string(h.id_)}, {"password", "pw2"}}, h.fresh_->key)},
              {"token", h.fresh_->token}});
       },
       401, "wrong user id or password"},
      {"an unknown account", "signIn",
       [](const HostileInputTest& h) {
         // Expects the same status and reason as a wrong password, so the answer does not reveal
         // which account numbers exist.
         return FormEncode(
             {{"data", h.Sealed({{"userId", "999999"}, {"password", "pw"}}, h.fresh_->key)},
              {"token", h.fresh_->token}});
       },
       401, "wrong user id or password"},
      {"gold that would go negative", "deductCoins",
       [](const HostileInputTest& h) { return h.Form(h.Deduct(5000)); }, 409, "not enough gold"},
      {"a negative amount", "deductCoins",
       [](const HostileInputTest& h) { return h.Form(h.Deduct(-100)); }, 400, "amount must be"},
      {"an amount as text", "deductCoins",
       [](const HostileInputTest& h) { return h.Form(h.Deduct("100")); }, 400, "amount must be"},
      {"a fractional amount", "deductCoins",
       [](const HostileInputTest& h) { return h.Form(h.Deduct(100.5)); }, 400, "amount must be"},
      {"a huge amount", "deductCoins",
       [](const HostileInputTest& h) { return h.Form(h.Deduct(18446744073709551615ull)); }, 400,
       "amount must be"},
      {"data that is an array", "signIn",
       [](const HostileInputTest& h) {
         // Valid JSON under the right key, but not an object, so no field could be looked up in
         // it.
         return FormEncode({{"data", h.SealedText("[1,2]")}, {"token", h.client_->token}});
       },
       400, "data is not a JSON object"},
      {"data that is not JSON", "signIn",
       [](const HostileInputTest& h) {
         return FormEncode({{"data", h.SealedText("userId=1")}, {"token", h.client_->token}});
       },
       400, "data is not a JSON object"},
      {"a userId that is not a number", "deductCoins",
       [](const HostileInputTest& h) {
         json data = h.Deduct(100);
         // For account 1 this is "1a". A parser that stops at the first non-digit would take it
         // for 1, so the case proves that the whole text has to be a number.
         data["userId"] = std::to_string(h.id_) + "a";
         return h.Form(data);
       },
       400, "userId is not an account number"},
      {"a userId as a JSON number", "deductCoins",
       [](const HostileInputTest& h) {
         json data = h.Deduct(100);
         // The right account, but as a JSON number where Creds sends text; it is refused rather
         // than converted.
         data["userId"] = h.id_;
         return h.Form(data);
       },
       400, "data needs the text field userId"},
      {"a password over the limit", "signUp",
       [longText](const HostileInputTest& h) {
         // 200 characters. The next case sends none, and both ends of the range share one reason.
         return h.Form({{"password", longText}});
       },
       400, "the field password is empty or too long"},
      {"an empty password", "signUp",
       [](const HostileInputTest& h) {
         return h.Form({{"password", ""}});
       },
       400, "the field password is empty or too long"},
      {"an empty social id", "attachFB",
       [](const HostileInputTest& h) {
         json data = h.Creds();
         // The credentials are correct, so the request gets as far as the check of fbId.
         data.update({{"fbId", ""}, {"fbName", "n"}, {"firebaseToken", ""}});
         return h.Form(data);
       },
       400, "the field fbId is empty or too long"},
      {"a handshake that is not under the server's key", "handShake",
       [notRsa](const HostileInputTest&) {
         return FormEncode({{"data", notRsa}});
       },
       400, "data does not decrypt with the server's key"},
      {"a handshake key over the limit", "handShake",
       [longKey](const HostileInputTest&) {
         return FormEncode({{"data", longKey}});
       },
       400, "the field key is empty or too long"},
      {"a handshake without data", "handShake",
       [](const HostileInputTest&) { return std::string(); }, 400, "the form needs the field data"},
      {"an unknown endpoint", "dropTables",
       [](const HostileInputTest&) { return std::string("a=b"); }, 404, "no such endpoint"},
      {"a GET of a POST endpoint", "signIn", nullptr, 405, "use POST for signIn"},
      {"a body over the limit", "signIn",
       [](const HostileInputTest&) { return "data=" + std::string(20000, 'A') + "&token=x"; }, 413,
       "request body too large"},
  };

  // Taken once and compared after each case. If a case does change the store, the later ones fail
  // too, so the first failure names the culprit.
  const std::vector<std::string> before = Snapshot();
  for (const FormCase& c : cases) {
    // fresh_ sends even the forms that carry client_'s token: the session is found from the form,
    // not from the client object that posts it. An empty body function tests false and selects the
    // GET.
    HttpReply reply = c.body ? fresh_->Post(c.endpoint, c.body(t)) : fresh_->Get(c.endpoint);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body << reply.error;
    EXPECT_NE(reply.body.find(c.reason), std::string::npos) << c.what << ": " << reply.body;
    EXPECT_EQ(Snapshot(), before) << c.what << " changed the store";
  }
}

// Works on a raw socket, since an HTTP client would not send such bytes. It covers input that has
// to be refused before any endpoint is chosen, then a stalled peer, then a normal request.
TEST_P(HostileInputTest, BytesThatAreNotHttpAreRefusedAndOthersAreStillServed) {
  const std::uint16_t port = server_->HttpPort();
  std::string noise(4096, '\0');
  std::mt19937 random(11);
  for (char& c : noise) c = static_cast<char>(random());
  struct RawCase {
    const char* what;
    // A std::string keeps its length, so the NUL bytes are sent and do not end the text.
    std::string bytes;
    const char* answer;  // how the answer starts
  };
  // The last case declares 99999999 bytes and sends none of them, so the 413 has to come from the
  // header alone, without waiting for the body.
  const std::vector<RawCase> cases = {
      {"random bytes", noise, "HTTP/1.1 400"},
      {"NUL bytes", std::string(64, '\0'), "HTTP/1.1 400"},
      {"a header over the limit",
       "GET /getPartiesStats HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(10000, 'a') + "\r\n\r\n",
       "HTTP/1.1 431"},
      {"a bad Content-Length", "POST /signIn HTTP/1.1\r\nHost: x\r\nContent-Length: abc\r\n\r\n",
       "HTTP/1.1 400"},
      {"a length over the limit",
       "POST /signIn HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n", "HTTP/1.1 413"},
  };
  const std::vector<std::string> before = Snapshot();
  for (const RawCase& c : cases) {
    RawReply reply = RawExchange(port, c.bytes, 3s);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(reply.bytes.rfind(c.answer, 0), 0u) << c.what << ": " << reply.bytes.substr(0, 80);
    // After input that cannot be parsed there is no telling where a next request would begin, so
    // the connection has to end.
    EXPECT_TRUE(reply.closed) << c.what;
  }
  EXPECT_EQ(Snapshot(), before);

  // A peer that sends the start of a request and then nothing is closed at the request
  // deadline (1 s here) without an answer, and the others are served meanwhile.
  auto slow = std::async(std::launch::async, [port] {
    // Waits up to 5 s, well past the server's 1 s deadline, so that the close seen here is the
    // server's doing.
    return RawExchange(port, "POST /signIn HTTP/1.1\r\nHost: x\r\n", 5s);
  });
  // Gives the slow peer time to connect, so that the next request really runs beside it.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(NewClient()->Get("getPartiesStats").status, 200);
  const auto started = std::chrono::steady_clock::now();
  RawReply slowReply = slow.get();
  EXPECT_TRUE(slowReply.closed);
  EXPECT_TRUE(slowReply.bytes.empty()) << slowReply.bytes;
  // About 0.9 s of the deadline is left when the timing starts. Three seconds leaves room for a
  // busy machine and still stays below the 5 s after which the exchange would give up by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);

  // The signed-in client goes on as if nothing had happened.
  EXPECT_EQ(client_->Call("deductCoins", Deduct(100)), 200);
  // 1000 at sign-up less the 100 just deducted: none of the refused input cost the account
  // anything.
  EXPECT_EQ(store_->GetAccount(id_).value.counters.gold, 900);
}

CARROM_STORE_ON_BOTH_ENGINES(HostileInputTest);

}  // namespace
}  // namespace server::testing
