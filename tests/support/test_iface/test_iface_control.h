#ifndef VX4E_TEST_IFACE_CONTROL_H
#define VX4E_TEST_IFACE_CONTROL_H
/*
 * The test interface library's own exports, beside the contract's: a test feeds it messages
 * as if the console had sent them, reads what the program sent, and watches its state.
 * Messages the program sends come back through MessageReceive while loop-back is on.
 */
#ifdef __cplusplus
extern "C" {
#endif

typedef struct TestIfaceStatus {
  int initCalls;
  int closeCalls;
  int open;                   /* between InitInterface and CloseInterface */
  int loopBack;
  int activeSense;
  int usbConnect;
  int closedDuringReceive;    /* CloseInterface ran while a MessageReceive waited */
  int initWaitMs;
  int initBaud;
  int initSequenceNumbers;
  char initPort[64];
  int receiving;              /* MessageReceive calls waiting now */
  int queued;                 /* messages waiting for MessageReceive */
} TestIfaceStatus;

typedef void (*TestIfaceFeedFn)(const unsigned char* message, int length);
typedef int (*TestIfaceSentCountFn)(void);
/* Copies sent message i (count byte first) into out; returns its length, 0 when none. */
typedef int (*TestIfaceGetSentFn)(int i, unsigned char* out, int size);
typedef void (*TestIfaceGetStatusFn)(TestIfaceStatus* status);
/* The next InitInterface results: VX4E_INIT_OK (the default) or VX4E_INIT_FAILED. */
typedef void (*TestIfaceSetInitResultFn)(int result);
/* Non-zero: MessageReceive waits for a message without a time limit, so that only a message
 * (the receive thread's wake) can end the wait. */
typedef void (*TestIfaceSetReceiveWithoutLimitFn)(int on);

#ifdef __cplusplus
}
#endif

#endif /* VX4E_TEST_IFACE_CONTROL_H */
