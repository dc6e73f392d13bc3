#include "ui/ecrans/achats/EcranNouvelAchat.h"

#include "l10n/L.h"
#include "ui/etat/Fournisseurs.h"

struct EcranNouvelAchat::Etat {
    std::optional<nlohmann::ordered_json> existant;
};

EcranNouvelAchat::EcranNouvelAchat(Fournisseurs &fournisseurs,
    std::optional<nlohmann::ordered_json> existant,
    QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_etat(std::make_unique<Etat>(Etat{ std::move(existant) }))
{
}

EcranNouvelAchat::~EcranNouvelAchat() = default;

void EcranNouvelAchat::retranslate(const L &l)
{
    definirTitre(m_etat->existant ? l.t(u"Modifier l'achat", u"Edit the purchase", u"Hariri ununuzi")
                                  : l.t(u"Nouvel achat", u"New purchase", u"Ununuzi mpya"));
}
