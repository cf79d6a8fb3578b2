#pragma once

namespace engine {

// Base of everything the resource registry hands out by path.
class Asset {
public:
    virtual ~Asset() = default;

protected:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
};

}  // namespace engine
