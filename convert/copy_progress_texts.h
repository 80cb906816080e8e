// The texts of the copy's progress window, as pure functions of the figures.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/cstring.h"

// The texts of the language in use. In Japanese:
// "512 バイト", "1.5 KB", "300.0 MB", "1.00 GB": units of 1024, each size in
// the unit its rounded figure belongs to (1,048,575 bytes are "1.0 MB").
CString ByteCountText(std::uint64_t bytes);
// "300.0 MB / 1.00 GB"
CString BytesDoneText(std::uint64_t done, std::uint64_t total);
// "残り時間: 約 12 秒", "残り時間: 約 3 分 5 秒", "残り時間: 約 2 時間 10 分";
// "残り時間: 計算中..." while no estimate can be made yet.
CString TimeLeftText(std::optional<std::uint64_t> seconds);
// Seconds left at the pace so far; nothing while too little is known.
std::optional<std::uint64_t> EstimateSecondsLeft(std::uint64_t done, std::uint64_t total, double elapsedSeconds);
// Shown once the user has asked to stop.
CString CancellingText();
