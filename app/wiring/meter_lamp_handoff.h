#pragma once
// The top bar's comm-in lamp follows every meter frame, which arrives on the data-receive
// thread: the refresh is posted to the view, and while one waits no other is posted.
class CSystemData;

void PostMeterLampRefresh(CSystemData& sd);
// The view, as it takes the posted refresh.
void MeterLampRefreshTaken();
