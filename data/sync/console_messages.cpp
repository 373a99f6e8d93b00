// The texts the console asks the PC to show, by code, with their pane priority and display
// time. "xx" and "x" mark places the view fills with numbers; entry 0's text is given at run
// time.
#include "data/sync/console_messages.h"

// Holds the console's messages so that a code is the row index itself; no row stores its own code.
// Inserting, removing or moving a row therefore changes what the codes after it mean, including
// the named codes 33 and 37. A row gives priority, then seconds, then text: code 24 has priority 5
// and a display time of 3 seconds. The fixed array bound stops extra rows from compiling, but a
// missing row would leave a zeroed last entry with a null text. ConsoleMessageText checks the
// range; code that indexes the table directly has to do so itself.
const ConsoleMessage ConsoleMessageTable[CONSOLE_MESSAGE_COUNT] = {
    {0, 5, ""},   // 0
    {1, 3, "CANNOT ASSIGN!"},   // 1
    {1, 3, "DCA-xx IS FOR OUTPUTS NOW."},   // 2
    {1, 3, "DCA-xx IS FOR INPUTS NOW."},   // 3
    {1, 3, "CANNOT UNDO!"},   // 4
    {2, 3, "NO DATA!"},   // 5
    {1, 3, "CANNOT DROP!"},   // 6
    {2, 3, "READ ONLY!"},   // 7
    {2, 3, "MEMORY PROTECTED!"},   // 8
    {2, 3, "TITLE IS REQUIRED!"},   // 9
    {2, 3, "RECALL SAFE DATA CONFLICT!"},   // 10
    {2, 3, "PAIRING RELEASED."},   // 11
    {1, 3, "EFFECT CUE TURNED OFF."},   // 12
    {3, 3, "MIDI: DATA FRAMING ERROR!"},   // 13
    {3, 3, "MIDI: DATA OVERRUN!"},   // 14
    {3, 3, "MIDI: Rx BUFFER FULL!"},   // 15
    {3, 3, "MIDI: Tx BUFFER FULL!"},   // 16
    {3, 3, "TIME CODE: FRAME JUMP!"},   // 17
    {3, 3, "TIME CODE: TYPE MISMATCHED!"},   // 18
    {3, 3, "TO HOST: DATA FRAMING ERROR!"},   // 19
    {3, 3, "TO HOST: DATA OVERRUN!"},   // 20
    {3, 3, "TO HOST: DATA PARITY ERROR!"},   // 21
    {3, 3, "TO HOST: Rx BUFFER FULL!"},   // 22
    {3, 3, "TO HOST: Tx BUFFER FULL!"},   // 23
    {5, 3, "WRONG WORD CLOCK![               "},   // 24
    {4, 3, "SYNC ERROR![               "},   // 25
    {3, 3, "DIGITAL INPUT SYNC ERROR![UNIT-xx:SLOT-x]"},   // 26
    {3, 3, "DIGITAL INPUT SYNC ERROR![UNIT-xx:SLOT-x:CH-x/x]"},   // 27
    {3, 3, "DIGITAL INPUT SYNC ERROR![2TR IN DIGITAL-x]"},   // 28
    {1, 3, "2TR IN DIGITAL-3 SRC TURNED OFF."},   // 29
    {1, 3, "MUTE GROUP-xx IS FOR OUTPUTS NOW."},   // 30
    {1, 3, "MUTE GROUP-xx IS FOR INPUTS NOW."},   // 31
    {1, 3, "CANNOT STORE!"},   // 32
    {1, 3, "CANNOT RECALL!"},   // 33
    {1, 3, "SUB IN CUE TURNED OFF."},   // 34
    {3, 3, "DUPLICATE TC EVENT! CANCELED."},   // 35
    {3, 3, "TC EVENT FULL! CANCELED."},   // 36
    {2, 3, "DATA TYPE CONFLICT! CANCELED."},   // 37
    {3, 3, "TIME CODE ACTIVE! CANNOT STORE."},   // 38
    {6, 6, "CONTROL LINE(xxxxxxxx) HAS BEEN SWITCHED TO [x]."},   // 39
    {2, 3, "PAIR CONFLICT/RECALL SAFE ALL."},   // 40
    {2, 3, "PAIRING RELEASED & RECALL SAFE ALL."},   // 41
    {6, 6, "CONTROL I/O OUT SYNC DETECTIVE ERROR![xxxxxxx]"},   // 42
    {1, 3, "PANEL PATTERN DISABLED!"},   // 43
    {1, 3, "CTRL CHANGE xx WAS ASSIGNED AS LSB."},   // 44
    {1, 3, "CTRL CHANGE xx WAS OVERWRITED AS LSB."},   // 45
    {6, 6, "UNIT CONFLICT![xxxxx UNIT-xx]"},   // 46
    {6, 6, "DIGITAL I/O LINE[xxxxxxx] HAS BEEN SWITCHED TO [x]."},   // 47
    {6, 6, "ENGINE SELECTION HAS BEEN SWITCHED TO [B]"},   // 48
    {3, 3, "DATA TYPE CONFLICT! EXCLUDED."},   // 49
    {1, 3, "GPI OUT SETUP IN USE WAS STOLEN."},   // 50
    {6, 6, "DIFFERENT DATA FOUND! [CONSOLE 1-CONSOLE 2]"},   // 51
    {1, 3, "CANNOT SORT!"},   // 52
    {1, 3, "DCA ASSIGN IS PROHIBITED!"},   // 53
    {1, 3, "WRONG PASSWORD!"},   // 54
    {2, 3, "SYSTEM PASSWORD CHANGED."},   // 55
    {2, 3, "CONSOLE PASSWORD CHANGED."},   // 56
    {2, 3, "SOME PARAMETERS WERE LOCKED."},   // 57
    {2, 3, "ALL PARAMETERS WERE UNLOCKED."},   // 58
    {1, 3, "SOME PARAMETERS ARE LOCKED!"},   // 59
    {1, 3, "CANCELED."},   // 60
    {1, 3, "RS422 SETUP IN USE WAS STOLEN."},   // 61
    {6, 6, "CANNOT FIND SCENE DATA!"},   // 62
    {6, 6, "BACKUP MEMORY ERROR[0xX]! INITIALIZED."},   // 63
    {2, 3, "RECALL SAFE FOR SURROUND BUS WAS IGNORED!"},   // 64
    {2, 3, "PAIR CONFLICT/RECALL ALL."},   // 65
    {2, 3, "PAIRING RELEASED & RECALL ALL."},   // 66
    {3, 3, "TIME CODE: EVENT RECALL SKIPPED!"},   // 67
    {1, 3, "CANNOT COPY."},   // 68
};

// Tests the range before indexing, since a code outside 0 to 68 would read beyond the array. Code
// 68 returns "CANNOT COPY.", while 69 and -1 return nullptr, so a caller has to test the result
// before using it as a string. Code 0 is legal and returns an empty string, not nullptr. The
// pointer refers to a string literal that lives as long as the program: it must not be freed or
// written to, and marks such as "xx" are still unfilled in it.
const char* ConsoleMessageText(int code) {
  return code >= 0 && code < CONSOLE_MESSAGE_COUNT ? ConsoleMessageTable[code].text : nullptr;
}
