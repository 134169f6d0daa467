// An animator as a record: the state it was last told to play and its integer parameters. Nothing
// samples or blends animations headless. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace engine {

class Animator final : public Behaviour {
 public:
  ~Animator() override;

  // The named state becomes the one playing.
  void Play(std::string_view stateName);
  void SetInteger(std::string_view name, int value);
  // 0 for a parameter that was never set.
  int GetInteger(std::string_view name) const;

  // The state of the latest Play ("" before any) and how many Play calls there were.
  const std::string& currentState() const { return state_; }
  int playCount() const { return plays_; }

 private:
  std::string state_;
  int plays_ = 0;
  std::map<std::string, int, std::less<>> integers_;
};

}  // namespace engine
