#pragma once
// A storyboard viewer for tests: a clock turned by hand, scripted dialogs, scratch settings
// and a folder for the files it opens and writes.
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

#include "image/DibImage.h"
#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/ui/support/UiTestSupport.h"
#include "ui/viewer/StoryboardViewer.h"

namespace korvane::test {

class FakeViewerClock : public ViewerClock {
public:
    void Start(int intervalMs) override {
        running = true;
        interval = intervalMs;
    }
    void Stop() override { running = false; }
    bool IsRunning() const override { return running; }
    void Tick(int times = 1) {
        for (int i = 0; i < times && running; ++i) onTick();
    }
    bool running = false;
    int interval = 0;
};

class ViewerFixture : public WidgetTest {
protected:
    ViewerFixture() { viewer = MakeViewer(); }

    // Another viewer on the same settings, as the next run of the program would be.
    std::unique_ptr<StoryboardViewer> MakeViewer() {
        auto fake = std::make_unique<FakeViewerClock>();
        clock = fake.get();
        return std::make_unique<StoryboardViewer>(services, std::move(fake));
    }

    template <class T>
    T* Find(const char* name) {
        T* widget = viewer->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString Text(const char* label) { return Find<QLabel>(label)->text(); }
    std::string InDir(const char* name) const { return dir.filePath(name).toStdString(); }

    ScratchSettings settings;
    ScriptedDialogServices services;
    QTemporaryDir dir;
    FakeViewerClock* clock = nullptr;
    std::unique_ptr<StoryboardViewer> viewer;
};

}  // namespace korvane::test
