// Test helper: a strict reader of standard MIDI files that keeps every track and event as written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fixture {

struct SmfEvent {
    std::uint32_t tick;
    std::uint8_t status; // 0xFF for meta events
    std::uint8_t metaType;
    std::vector<std::uint8_t> data;
};

struct SmfTrack {
    std::string name;
    std::vector<SmfEvent> events; // the closing end-of-track included
};

struct SmfFile {
    std::uint16_t format;
    std::uint16_t division;
    std::vector<SmfTrack> tracks;
};

// Unlike the engine's reader, which plays what it can, this one throws std::runtime_error at anything a
// correct writer never produces: a header of another length, bytes after the last track, a track without
// its end or with events after it, a data byte without a status, system exclusive events.
SmfFile ReadSmf(std::span<const std::uint8_t> bytes);

} // namespace fixture
