#include "load_setup.h"

#ifdef CARROM_BENCH_BACKEND

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "server/backend/backend_client.h"

namespace bench::load {
namespace {
constexpr int kSignUpThreads = 8;
}

int EnvInt(const char* name, int fallback, int lo, int hi) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  return std::clamp(std::atoi(text), lo, hi);
}

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

double Quantile(std::vector<double>& values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

bool SignUp(const std::string& url, const std::string& publicKey, std::size_t count,
            std::vector<Account>& accounts, std::string& error) {
  using server::testing::BackendClient;
  accounts.assign(count, {});
  std::mutex mutex;
  std::vector<std::thread> threads;
  for (int t = 0; t < kSignUpThreads; ++t) {
    threads.emplace_back([&, t] {
      BackendClient client(url, publicKey);
      for (std::size_t i = static_cast<std::size_t>(t); i < count; i += kSignUpThreads) {
        Account& account = accounts[i];
        account.password = server::testing::RandomKey(16);
        nlohmann::json answer;
        if (client.HandShake() != 200 ||
            client.Call("signUp", {{"password", account.password}}, &answer) != 200 ||
            !answer.contains("userId")) {
          std::lock_guard lock(mutex);
          if (error.empty()) error = "sign-up failed: " + client.last.body.substr(0, 200);
          return;
        }
        account.userId = std::to_string(answer["userId"].get<std::int64_t>());
        account.token = client.token;
        account.key = client.key;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return error.empty();
}

}  // namespace bench::load

#endif  // CARROM_BENCH_BACKEND
