#pragma once
// CRC-32 (the common reflected 0xEDB88320 one): the checksum of progress texts and save sums.
#include <cstdint>
#include <span>

namespace core {

uint32_t crc32(std::span<const uint8_t> bytes);

}  // namespace core
