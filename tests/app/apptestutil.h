// Environment variables of the app tests, put back after each test.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace apptest {

// Sets or unsets environment variables for the lifetime of the object.
class TEnvGuard {
public:
    ~TEnvGuard()
    {
        for (auto &[name, old] : FSaved) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string &name, const std::optional<std::string> &value)
    {
        if (!FSaved.count(name)) {
            const char *v = std::getenv(name.c_str());
            FSaved[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> FSaved;
};

} // namespace apptest
