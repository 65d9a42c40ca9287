#pragma once

#include <QString>
#include <QtGlobal>

// The seed of a test's random choices: KOLIKKOMAT_TEST_SEED when it is set,
// so that a failed run can be replayed, else the test's own. Printed either way.
inline quint32 testSeed(quint32 ownSeed)
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("KOLIKKOMAT_TEST_SEED").toUInt(&given);
    qInfo("seed %u (KOLIKKOMAT_TEST_SEED=%u replays it)", given ? seed : ownSeed, given ? seed : ownSeed);
    return given ? seed : ownSeed;
}
