/*
 * Reads and sets the rates of an open terminal through struct termios2, whose speed fields hold
 * plain numbers.
 */
#include "platform/sys/serial_port_termios2.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace plat {

bool SetArbitraryBaud(int fd, uint32_t baud) {
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) return false;
  tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  // BOTHER makes the driver take the rate from c_ispeed and c_ospeed; the shifted copy covers
  // input.
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = baud;
  tio.c_ospeed = baud;
  return ioctl(fd, TCSETS2, &tio) == 0;
}

bool GetArbitraryBaud(int fd, uint32_t* baud) {
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) return false;
  *baud = tio.c_ospeed;
  return true;
}

}  // namespace plat
