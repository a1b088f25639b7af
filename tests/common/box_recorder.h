// Answers every message box of the test with a chosen button and keeps what each box showed.
#pragma once

#include <vector>

#include "w16hooks.h"

struct BoxRecorder {
    std::vector<w16::MessageBoxCall> boxes;
    int answer = IDYES;

    BoxRecorder() {
        w16::setMessageBoxAnswerer([this](const w16::MessageBoxCall& call) {
            boxes.push_back(call);
            return answer;
        });
    }
    ~BoxRecorder() { w16::setMessageBoxAnswerer(nullptr); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;
};
