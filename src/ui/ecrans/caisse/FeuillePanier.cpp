#include "ui/ecrans/caisse/FeuillePanier.h"

FeuillePanier::FeuillePanier(Fournisseurs &fournisseurs, ParametresPanier parametres, QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_parametres(std::move(parametres))
{
    setObjectName(QStringLiteral("FeuillePanier"));
}

FeuillePanier::~FeuillePanier() = default;
