#pragma once
// A club window while its requests run: its controls take no input and the pointer waits, but the window
// keeps painting and the rest of the program keeps running. Requests may overlap; the window is free
// again when the last one has ended (or when the window goes).

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace korvel {

class WindowBusy {
public:
    WindowBusy() = default;
    WindowBusy(const WindowBusy&) = delete;
    WindowBusy& operator=(const WindowBusy&) = delete;
    ~WindowBusy() {
        if (m_count > 0) QApplication::restoreOverrideCursor();
    }

    void setControls(std::initializer_list<QWidget*> controls) { m_controls.assign(controls.begin(), controls.end()); }

    void begin() {
        if (m_count++ > 0) return;
        for (const auto& w : m_controls)
            if (w) w->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void end() {
        if (m_count == 0 || --m_count > 0) return;
        for (const auto& w : m_controls)
            if (w) w->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    bool busy() const { return m_count > 0; }

private:
    int m_count = 0;
    std::vector<QPointer<QWidget>> m_controls;
};

}  // namespace korvel
