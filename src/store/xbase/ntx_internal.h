#pragma once
// Little-endian helpers shared by the index files' sources.

#include <cstdint>
#include <ctime>

namespace xbase::le {

inline std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t get32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void put16(unsigned char* p, unsigned v) { p[0] = v & 0xFF; p[1] = (v >> 8) & 0xFF; }
inline void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}

// Waits a little before another try at a lock that another workstation holds briefly.
inline void pause(int attempt) {
  long ns = attempt < 10 ? 20000L : attempt < 100 ? 200000L : 2000000L;
  timespec ts{0, ns};
  nanosleep(&ts, nullptr);
}

}  // namespace xbase::le
