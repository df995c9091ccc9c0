#pragma once

namespace assetgen::sound::pitch {

// MIDI numbers of the notes the tracks use, sharps written with "s".
inline constexpr int C2 = 36, D2 = 38, E2 = 40, Fs2 = 42, G2 = 43, A2 = 45, B2 = 47;
inline constexpr int C3 = 48, D3 = 50, E3 = 52, F3 = 53, Fs3 = 54, G3 = 55, A3 = 57, B3 = 59;
inline constexpr int C4 = 60, D4 = 62, E4 = 64, F4 = 65, Fs4 = 66, G4 = 67, A4 = 69, B4 = 71;
inline constexpr int C5 = 72, D5 = 74, E5 = 76, F5 = 77, Fs5 = 78, G5 = 79, A5 = 81, B5 = 83;
inline constexpr int C6 = 84, D6 = 86, E6 = 88, F6 = 89, G6 = 91, A6 = 93, B6 = 95;
inline constexpr int C7 = 96, D7 = 98, E7 = 100, G7 = 103, A7 = 105;

} // namespace assetgen::sound::pitch
