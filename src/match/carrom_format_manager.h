// CarromFormatManager: holds the rule format in force and forwards every rule question to
// it. The match controller owns one and replaces it whenever the game mode is set. A
// manager without a format answers every question with nothing.
// Dependencies: carrom_format.h. Threads: main thread only.
#pragma once

#include <memory>
#include <vector>

#include "match/carrom_format.h"

namespace match {

class CarromFormatManager : public CarromFormat {
 public:
  explicit CarromFormatManager(std::unique_ptr<CarromFormat> format);

  /// Replaces the format in force (its rule state goes with it).
  void SetFormat(std::unique_ptr<CarromFormat> format);
  CarromFormat* CurrentFormat() const { return currentFormat.get(); }

  void CheckForTurn(const std::vector<Body*>& PottedDiscs, bool& isMyTurn,
                    physics::CollisionScript& collisionController) override;
  void OnPotted(Body& disc, bool isMyTurn, physics::CollisionScript& collisionController) override;
  void FirstHit(Body& disc) override;
  bool IsOffline() const override;
  bool IsSplitScreen() const override;
  void OnTimeOut() override;
  IAIRule* AIRule() const override;
  void ResumeFromRoom() override;

 private:
  std::unique_ptr<CarromFormat> currentFormat;
};

}  // namespace match
