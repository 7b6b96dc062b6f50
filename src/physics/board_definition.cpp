/*
 * Reads the authored board from JSON, as text or from a file, and returns either a complete
 * definition or an error message. One BoardParser walks the document in a fixed order, and its
 * steps share the scale, the table of kinds and the reader that holds the error state. The scale
 * must be read first because every length is multiplied by it, and the kinds before the bodies
 * that take their size and mass from them. Walls are not in the file; they are computed last from
 * the surface and frame sizes.
 */
#include "physics/board_definition.h"

#include <map>

#include "physics/bounded_text.h"
#include "physics/float_evaluation_guard.h"
#include "physics/json_reader.h"

namespace physics {

using nlohmann::json;

namespace {

// Kept as the file gives it; ReadBody scales the two lengths when it makes a body.
struct KindSize {
  float diameter = 0.0f;   // mm
  float thickness = 0.0f;  // mm
  float mass = 0.0f;       // g
};

// The match is exact and case-sensitive, and `out` is left untouched when nothing matches.
bool ParseType(const std::string& name, DiscType& out) {
  static constexpr std::pair<const char*, DiscType> kTypes[] = {{"Black", DiscType::Black},
                                                                {"White", DiscType::White},
                                                                {"Queen", DiscType::Queen},
                                                                {"Striker", DiscType::Striker},
                                                                {"Jammer", DiscType::Jammer}};
  for (const auto& [text, type] : kTypes) {
    if (name == text) {
      out = type;
      return true;
    }
  }
  return false;
}

class BoardParser {
 public:
  // Keeps only a reference, so the JSON must outlive the parser.
  explicit BoardParser(const json& root) : root_(root) {}

  BoardReadResult Run() {
    BoardDefinition board;
    ReadScale(board);
    ReadSurface(board);
    ReadKinds();
    ReadBodies(board);
    // Pockets carry DiscType::Black, so isPocket and not the type tells them from black discs.
    ReadList("pockets", "Pocket", DiscType::Black, true, board.pockets);
    ReadList("jammers", "Jammer", DiscType::Jammer, false, board.jammers);
    ReadSeats(board);
    ReadRanges(board);
    // Counts mean something only once every list was read in full; after a failure the lists may
    // be cut short.
    if (in_.ok()) CheckCounts(board);
    if (!in_.ok()) return {std::nullopt, in_.error()};
    MakeWalls(board);
    return {std::move(board), {}};
  }

 private:
  // Millimetres to board units. Float arithmetic, identical on every machine where float
  // operations round to float (the guard included above refuses any other build), and
  // the result is what every device reads from the same file.
  float Units(float mm) const { return mm * 0.001f * scale_; }
  // The file's pair is x then z, and y stays 0, the surface. At 10 units per metre {250, -100}
  // becomes about (2.5, 0, -1).
  engine::Vec3 Point(const float xz[2]) const { return {Units(xz[0]), 0.0f, Units(xz[1])}; }

  void ReadScale(BoardDefinition& board) {
    // Written as !(x > 0) so that a NaN is refused too; the size and mass checks below do the
    // same.
    if (in_.Float(root_, "", "unitsPerMetre", scale_) && !(scale_ > 0.0f)) {
      in_.Fail("unitsPerMetre", "must be greater than 0");
    }
    board.unitsPerMetre = scale_;
  }

  void ReadSurface(BoardDefinition& board) {
    const json* surface = in_.Object(root_, "", "surface");
    if (surface == nullptr) return;
    float size = 0, frameWidth = 0, frameHeight = 0;
    in_.Float(*surface, "surface", "size", size);
    in_.Float(*surface, "surface", "frameWidth", frameWidth);
    in_.Float(*surface, "surface", "frameHeight", frameHeight);
    if (in_.ok() && !(size > 0.0f)) in_.Fail("surface.size", "must be greater than 0");
    board.surfaceSize = Units(size);
    board.frameWidth = Units(frameWidth);
    board.frameHeight = Units(frameHeight);
  }

  void ReadKinds() {
    const json* kinds = in_.Object(root_, "", "kinds");
    if (kinds == nullptr) return;
    // "Pocket" is a kind with a size of its own although ParseType knows no such type. All six
    // kinds are looked up, even for a board without jammers.
    for (const char* name : {"Black", "White", "Queen", "Striker", "Pocket", "Jammer"}) {
      const std::string path = JsonReader::Join("kinds", name);
      const json* kind = in_.Object(*kinds, "kinds", name);
      if (kind == nullptr) return;
      KindSize k;
      in_.Float(*kind, path, "diameter", k.diameter);
      in_.Float(*kind, path, "thickness", k.thickness);
      in_.Float(*kind, path, "mass", k.mass);
      // Leaves before the range checks, so a field that failed to read is not also judged by its
      // value.
      if (!in_.ok()) return;
      // The collision response divides by masses and the pocket test needs a size.
      if (!(k.diameter > 0.0f)) in_.Fail(path + ".diameter", "must be greater than 0");
      if (!(k.mass > 0.0f)) in_.Fail(path + ".mass", "must be greater than 0");
      kinds_[name] = k;
    }
  }

  // `kind` picks the size and mass while `type` is what the body reports; for a pocket they differ
  // ("Pocket" and Black). On false `out` may be half filled, and the callers drop it.
  bool ReadBody(const json& entry, const std::string& path, const std::string& kind, DiscType type,
                bool isPocket, BodyDefinition& out) {
    out.type = type;
    out.isPocket = isPocket;
    if (!in_.String(entry, path, "name", out.name)) return false;
    float xz[2] = {0, 0};
    if (!in_.FloatArray(entry, path, "position", xz, 2)) return false;
    out.position = Point(xz);
    const auto it = kinds_.find(kind);
    if (it == kinds_.end()) return false;  // already reported by ReadKinds
    out.diameter = Units(it->second.diameter);
    out.thickness = Units(it->second.thickness);
    // Mass stays in grams; only lengths are scaled.
    out.mass = it->second.mass;
    return true;
  }

  void ReadBodies(BoardDefinition& board) {
    const json* bodies = in_.Array(root_, "", "bodies");
    // An earlier fault, such as a bad kind, stops the reading here before any entry is looked at.
    if (bodies == nullptr || !in_.ok()) return;
    for (std::size_t i = 0; i < bodies->size(); ++i) {
      const json& entry = (*bodies)[i];
      const std::string path = JsonReader::Index("bodies", i);
      std::string typeName;
      if (!in_.String(entry, path, "type", typeName)) return;
      DiscType type;
      // ParseType has to stand first: `type` has no value until it succeeds, and the || keeps it
      // from being read before then. Jammers are refused because they have their own list.
      if (!ParseType(typeName, type) || type == DiscType::Jammer) {
        in_.Fail(path + ".type", "expected Black, White, Queen or Striker");
        return;
      }
      BodyDefinition body;
      if (!ReadBody(entry, path, typeName, type, false, body)) return;
      // Appending keeps the file's order, which is the simulation order.
      board.bodies.push_back(std::move(body));
    }
  }

  void ReadList(const char* key, const char* kind, DiscType type, bool isPocket,
                std::vector<BodyDefinition>& out) {
    const json* list = in_.Array(root_, "", key);
    if (list == nullptr || !in_.ok()) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
      BodyDefinition body;
      if (!ReadBody((*list)[i], JsonReader::Index(key, i), kind, type, isPocket, body)) return;
      out.push_back(std::move(body));
    }
  }

  void ReadSeats(BoardDefinition& board) {
    const json* seats = in_.Object(root_, "", "seats");
    if (seats == nullptr) return;
    const char* names[4] = {"0", "90", "180", "270"};
    // The seats are keyed by angle in the file but by index in the board: seats[2] is the one
    // named "180".
    for (int i = 0; i < 4; ++i) {
      float xz[2] = {0, 0};
      if (!in_.FloatArray(*seats, "seats", names[i], xz, 2)) return;
      board.seats[i] = Point(xz);
    }
  }

  void ReadRange(const char* key, engine::Vec3& p1, engine::Vec3& p2) {
    const json* range = in_.Object(root_, "", key);
    if (range == nullptr) return;
    float a[2] = {0, 0}, b[2] = {0, 0};
    if (!in_.FloatArray(*range, key, "point1", a, 2)) return;
    if (!in_.FloatArray(*range, key, "point2", b, 2)) return;
    // Both points are assigned only after both were read, so a range is never half set.
    p1 = Point(a);
    p2 = Point(b);
  }

  void ReadRanges(BoardDefinition& board) {
    ReadRange("strikerRange", board.strikerRangePoint1, board.strikerRangePoint2);
    ReadRange("verticalRange", board.strikerVerticalRangePoint1, board.strikerVerticalRangePoint2);
  }

  // The rest of the game expects one striker, one queen and four pockets.
  void CheckCounts(const BoardDefinition& board) {
    int strikers = 0, queens = 0;
    for (const BodyDefinition& b : board.bodies) {
      strikers += b.type == DiscType::Striker ? 1 : 0;
      queens += b.type == DiscType::Queen ? 1 : 0;
    }
    if (strikers != 1) in_.Fail("bodies", "expected exactly one Striker");
    if (queens != 1) in_.Fail("bodies", "expected exactly one Queen");
    if (board.pockets.size() != 4) in_.Fail("pockets", "expected 4 pockets");
    // With the four pockets required above, this allows 0 or 4 jammers.
    if (!board.jammers.empty() && board.jammers.size() != board.pockets.size()) {
      in_.Fail("jammers", "expected none or one per pocket");
    }
  }

  // The frame bars around the surface, each described unrotated (thickness along x,
  // length along z) and turned into place, as the aim preview measures them.
  static void MakeWalls(BoardDefinition& board) {
    const float half = board.surfaceSize * 0.5f;
    // A bar's centre lies half its width outside the surface edge. For a surface of 8 and a frame
    // width of 1 that is 4 + 0.5 = 4.5, and the length below is 8 + 2 = 10, so the bars overlap in
    // the corners.
    const float offset = half + board.frameWidth * 0.5f;
    const engine::Vec3 size{board.frameWidth, board.frameHeight,
                            board.surfaceSize + 2.0f * board.frameWidth};
    // All four share one size; the 90 degree turn lays the length of the top and bottom bars along
    // x.
    board.walls = {{"WallRight", {offset, 0, 0}, size, 0.0f},
                   {"WallLeft", {-offset, 0, 0}, size, 0.0f},
                   {"WallTop", {0, 0, offset}, size, 90.0f},
                   {"WallBottom", {0, 0, -offset}, size, 90.0f}};
  }

  const json& root_;
  JsonReader in_;
  // Until ReadScale has run this is 0, and Units() would turn every length into 0.
  float scale_ = 0.0f;
  std::map<std::string, KindSize> kinds_;
};

}  // namespace

// This reader handles only the syntax; BoardParser has its own for the fields. `root` lives until
// Run() returns, as the parser's reference needs.
BoardReadResult ParseBoardDefinition(const std::string& text) {
  JsonReader reader;
  const std::optional<json> root = reader.Parse(text);
  if (!root) return {std::nullopt, reader.error()};
  return BoardParser(*root).Run();
}

BoardReadResult LoadBoardDefinition(const std::string& path) {
  // The authored board is a few kilobytes; a file far larger is not a board.
  constexpr std::size_t kMaxBoardBytes = 1024 * 1024;
  const BoundedText text = ReadBoundedTextFile(path, kMaxBoardBytes);
  if (!text.text) return {std::nullopt, path + ": " + text.error};
  BoardReadResult result = ParseBoardDefinition(*text.text);
  // The parser sees only text, so the path is added here to make the message name the file.
  if (!result.board) result.error = path + ": " + result.error;
  return result;
}

std::string DefaultBoardPath() {
  return std::string(CARROM_ASSETS_DIR) + "/board.json";
}

}  // namespace physics
