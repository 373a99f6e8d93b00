#pragma once
// Baud rates without a termios constant, through the kernel's termios2 interface. Kept
// apart from serial_port.cpp because the kernel's termbits header and <termios.h> cannot
// be included together.
#include <cstdint>

namespace plat {

// Sets input and output rate of the open terminal `fd`; false with errno on failure.
bool SetArbitraryBaud(int fd, uint32_t baud);
// Reads the output rate; false with errno on failure.
bool GetArbitraryBaud(int fd, uint32_t* baud);

}  // namespace plat
