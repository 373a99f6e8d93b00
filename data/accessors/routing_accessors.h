#pragma once
// Matrix and stereo routing accessors: how MIX, STEREO and SUB IN feed the 24 MATRIX buses
// and how a MIX feeds the stereo bus.
#include <cstdint>

enum MatrixSendPoint { MATRIX_PRE_FADER = 0, MATRIX_POST_FADER = 1, MATRIX_POST_ON = 2 };

// To the even MATRIX of a paired MATRIX pair the value is a pan 0..126 (sent in the pan form).
void SetOutputMatrixSendLevel(int ch, int matrix, int value);
int GetOutputMatrixSendLevel(int ch, int matrix);
int DecodeMatrixPanByte(uint8_t& byte);
void SetSubInMatrixLevel(int matrix, int source, int value);
int GetSubInMatrixLevel(int matrix, int source);
void SetOutputToMatrixOn(int ch, int on);
int GetOutputToMatrixOn(int ch);
void SetMixMatrixSendPoint(int mix, int state);
int GetMixMatrixSendPoint(int mix);
void SetStereoMatrixSendPoint(int ch, int state);
int GetStereoMatrixSendPoint(int ch);
void SetMixToStereoPrePost(int mix, int post);
int GetMixToStereoPrePost(int mix);
void SetOutputToStereo(int ch, int on);
int GetOutputToStereo(int ch);
void SetOutputPan(int ch, int pan);
int GetOutputPan(int ch);
