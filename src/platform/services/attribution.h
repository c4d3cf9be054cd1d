#pragma once

#include <string_view>

namespace platform {

/// The attribution SDK: conversion events, each made from the six-character token the marketing side
/// issued for it.
class Attribution {
public:
    virtual ~Attribution() = default;

    /// Tracks the event of `token` ("x7kq2m").
    virtual void TrackEvent(std::string_view token) = 0;
};

}  // namespace platform
