#pragma once

#include <cstdint>

namespace hote
{

// The system's values of the window messages and styles the host handles; the Win32 backend checks them
// against the system headers at compile time.
namespace message
{
inline constexpr std::uint32_t Destroy = 0x0002;
inline constexpr std::uint32_t Size = 0x0005;
inline constexpr std::uint32_t Activate = 0x0006;
inline constexpr std::uint32_t FontChange = 0x001D;
inline constexpr std::uint32_t NcCreate = 0x0081;
inline constexpr std::uint32_t DpiChanged = 0x02E0;
inline constexpr std::uint32_t DwmColorizationColorChanged = 0x0320;
}

namespace style
{
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t OverlappedWindow = 0x00CF0000;
}

inline constexpr std::uint32_t TypeRegistreDword = 4;

}
