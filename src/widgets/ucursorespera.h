#pragma once

// The wait cursor while a call runs on the interface thread, restored on every way out of the
// scope (or when the owner resets it, for waits that span several timer ticks).

#include <Qt>

namespace ov {

class TCursorEspera {
public:
    explicit TCursorEspera(Qt::CursorShape forma = Qt::WaitCursor);
    ~TCursorEspera();
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;
};

}  // namespace ov
