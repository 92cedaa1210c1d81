#include "platform/qmkSimulatedKill.h"

#include <atomic>

namespace qmk::platform {

namespace {

std::atomic<int> gArmedKillStep{-1};
std::atomic<int> gKillCountdown{0};

} // namespace

void SimulatedKillPoint(FileSetChangeStep Step) {
    if (gArmedKillStep.load() == static_cast<int>(Step) && --gKillCountdown == 0) {
        gArmedKillStep = -1;
        throw TSimulatedKill{};
    }
}

ScopedFileSetChangeKill::ScopedFileSetChangeKill(FileSetChangeStep Step, int Occurrence) {
    gKillCountdown = Occurrence;
    gArmedKillStep = static_cast<int>(Step);
}

ScopedFileSetChangeKill::~ScopedFileSetChangeKill() {
    gArmedKillStep = -1;
    gKillCountdown = 0;
}

} // namespace qmk::platform
