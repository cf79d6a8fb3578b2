#pragma once

// Something a solved level sets off (a reveal, a flight).
class IEnd {
public:
    virtual ~IEnd() = default;
    virtual void Activate() = 0;
};
