#pragma once

class QApplication;

// For the two programs the start-up benchmark times: as soon as the first window has been painted,
// the process prints on one line the wall clock then, in microseconds since the epoch, its processor
// time in microseconds and its peak memory in kibibytes, and the application quits.
void quitAfterFirstPaint(QApplication& app);
