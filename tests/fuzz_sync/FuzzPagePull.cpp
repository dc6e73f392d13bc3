// libFuzzer's entry points over the pulled-page harness. Built by the fuzz preset only (tests/fuzz_sync/README.md).
#include <QCoreApplication>
#include <cstdint>

#include "HarnaisPagePull.h"

namespace
{
HarnaisPagePull *harnais = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    static HarnaisPagePull instance;
    harnais = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *donnees, std::size_t taille)
{
    harnais->appliquer(donnees, taille);
    return 0;
}
