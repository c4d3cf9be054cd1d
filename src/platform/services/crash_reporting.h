#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// What the dependency check of the crash-reporting service found.
enum class DependencyStatus { Available, Missing, Outdated, Disabled, Failed };

/// "available", "missing", "outdated", "disabled" or "failed".
std::string_view DependencyStatusName(DependencyStatus status);

/// The service's default application, once its dependencies are available.
struct CrashApp {
    std::string name;
};

/// One parameter of a logged event: a 64-bit integer, a real number or text.
struct CrashParam {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

/// The crash-reporting and analytics service. Nothing is ready until the dependency check has answered
/// "available"; the check answers on the main thread, in the main-thread phase of a later frame.
class CrashReporting {
public:
    /// Answers one dependency check; may come after the caller is gone: capture handles, not owners.
    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~CrashReporting() = default;

    /// Checks (and where it can, repairs) what the service needs, then answers through `onChecked`.
    virtual void CheckAndFixDependencies(DependencyCallback onChecked) = 0;
    /// The default application; none until a check answered "available".
    virtual std::optional<CrashApp> DefaultApp() const = 0;
    /// Whether crashes are collected; none until a check answered "available".
    virtual std::optional<bool> CollectionEnabled() const = 0;
    /// Switches crash collection; a switch made before the service is ready applies once it is.
    virtual void SetCollectionEnabled(bool enabled) = 0;

    /// Logs an analytics event without parameters.
    virtual void LogEvent(std::string_view name) = 0;
    /// Logs an event with parameters, in this order; one name may appear several times.
    virtual void LogEvent(std::string_view name, const std::vector<CrashParam>& params) = 0;
};

}  // namespace platform
