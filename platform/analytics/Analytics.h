// The analytics SDK (which shares its data with the attribution SDK), as the game's code reaches it: the
// default instance's start, automatic events, attribution sharing, event tracking, account log-in and
// log-out, user properties and the SDK's distinct id. The SDK itself lies outside this library; a host
// program installs its adapter with SetCurrent. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace analytics {

// A property value as the SDK takes it; monostate is null.
using Value = std::variant<std::monostate, bool, int64_t, double, std::string>;
// Event and user properties by name.
using Properties = std::map<std::string, Value, std::less<>>;

// Bit values of the SDK's automatic events.
enum AutoTrack : int32_t { kAppStart = 1, kAppEnd = 2, kAppCrash = 16, kAppInstall = 32 };

class Sdk {
 public:
  virtual ~Sdk() = default;

  virtual void Start(std::string_view appId, std::string_view serverUrl) = 0;
  virtual void EnableAutoTrack(int32_t mask) = 0;
  virtual void EnableAttributionSharing() = 0;
  virtual void Track(std::string_view eventName, const Properties& properties) = 0;
  virtual void Login(std::string_view accountId) = 0;
  virtual void Logout() = 0;
  virtual void UserSet(const Properties& properties) = 0;
  virtual std::string GetDistinctId() = 0;

  // The installed SDK; until one is installed, one that does nothing and has an empty distinct id.
  static Sdk& Current();
  // nullptr restores the one that does nothing; the caller keeps ownership.
  static void SetCurrent(Sdk* sdk);
};

// Records every call in order; its distinct id is whatever the test sets.
class RecordingSdk final : public Sdk {
 public:
  struct Call {
    std::string op;                 // "Start", "EnableAutoTrack", "Track", ...
    std::vector<std::string> args;  // texts and numbers, in argument order
    Properties properties;          // Track and UserSet

    bool operator==(const Call&) const = default;
  };

  void Start(std::string_view appId, std::string_view serverUrl) override;
  void EnableAutoTrack(int32_t mask) override;
  void EnableAttributionSharing() override;
  void Track(std::string_view eventName, const Properties& properties) override;
  void Login(std::string_view accountId) override;
  void Logout() override;
  void UserSet(const Properties& properties) override;
  std::string GetDistinctId() override;

  const std::vector<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  std::string distinct_id = "sdk-distinct-id";

 private:
  std::vector<Call> calls_;
};

// "null", "true", "42", "1.5", "\"text\"": for logs and test output.
std::string Describe(const Value& v);

}  // namespace analytics
