#pragma once
// The tooltips' built-in icons: five icon files (16 × 16, 32 bits with alpha, 1150 bytes each)
// compiled into the program and held in memory streams from the module's start to its end.

#include "platform/MemoryStream.h"

#include <cstddef>

// The streams in their order: information, warning, shield, error and a question mark that no
// tooltip kind shows.
enum class THintIcon : std::size_t { Information = 0, Warning = 1, Shield = 2, Error = 3, Question = 4 };
inline constexpr std::size_t kHintIconCount = 5;
inline constexpr std::size_t kHintIconFileSize = 1150;

// Fills the five streams (each positioned at 0); again after a finalisation, a second call while
// they exist changes nothing.
void InitializeHintManagerIconData();
void FinalizeHintManagerIconData();
// The stream of one icon; null while the module is not initialised.
platform::MemoryStream* HintIconStream(THintIcon icon);
