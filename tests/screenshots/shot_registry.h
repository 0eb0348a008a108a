#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TFAtivacao;
class ScreenshotPrompter;

// What a picture step gets: the window running against the emulated device, the prompter that
// answers every dialog, and a way to save the window as a picture.
struct ShotContext {
    TFAtivacao& window;
    ScreenshotPrompter& prompter;
    QDir output;
    QString mode;  // "dll" or "integrador"
    // When not empty, only these pictures are saved, their names followed by suffix.
    QStringList only;
    QString suffix;
    // Lets the window settle (events, painting) and saves it as <name>.png; false on failure.
    bool save(const QString& name);
    // Processes events for a while, so a device call can return and the window repaint.
    void settle(int ms = 200);
};

// One step that puts the window into a state worth showing and saves pictures of it. Steps run in
// ascending order on one window and one emulated device, so a later step finds the device as the
// earlier ones left it (activated, associated, ...).
struct Shot {
    int order;
    QString name;
    std::function<void(ShotContext&)> run;
};

QList<Shot>& shotRegistry();

// Registers a step from a source of its own: static RegisterShot reg{order, "name", [](ShotContext& c)
// {...}};
struct RegisterShot {
    RegisterShot(int order, const char* name, std::function<void(ShotContext&)> run) {
        shotRegistry().append({order, QString::fromUtf8(name), std::move(run)});
    }
};
