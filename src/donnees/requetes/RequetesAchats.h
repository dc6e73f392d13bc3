#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "donnees/base/Vivant.h"
#include "donnees/base/tables/AchatsTable.h"
#include "donnees/base/tables/FournisseursTable.h"

class Base;
class QObject;

// The queries of the purchases screen. UI thread (the rows are read on the database worker).
class RequetesAchats final
{
public:
    static constexpr int limiteListe = 100;

    explicit RequetesAchats(Base &base);

    // The most recent purchases of every agency, cancelled ones included, newest first, each with its supplier when
    // the device holds it; live on purchases and suppliers.
    [[nodiscard]] Vivant<std::vector<std::tuple<Achat, std::optional<Fournisseur>>>> *recents(QObject *parent) const;

private:
    Base &m_base;
};
