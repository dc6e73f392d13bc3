/*
 * Shows one label with its amount; the constructor fixes fonts and margins for a plain row or a
 * band, and definir replaces the texts and, for a band, the colours.
 */
#include "ui/ecrans/caisse/LigneTotalPanier.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/theme/Style.h"
#include "ui/theme/ThemeEntreprise.h"

LigneTotalPanier::LigneTotalPanier(const QString &cle, bool bande, QWidget *parent)
    : QWidget(parent)
    , m_libelle(new QLabel(this))
    , m_montant(new QLabel(this))
    , m_bande(bande)
{
    setObjectName(cle);
    m_libelle->setObjectName(cle + QStringLiteral("Libelle"));
    m_montant->setObjectName(cle + QStringLiteral("Montant"));
    m_montant->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (bande) {
        // Lets the widget itself paint the background that definir sets through the style sheet.
        setAttribute(Qt::WA_StyledBackground);
        m_montant->setFont(police(font(), Typo::Libelle, QFont::Bold));
        m_libelle->setFont(police(font(), Typo::Libelle, QFont::DemiBold));
    }
    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(
        bande ? Espace::m : 0, bande ? Espace::s : 0, bande ? Espace::m : 0, bande ? Espace::s : 0);
    ligne->addWidget(m_libelle, 1);
    ligne->addWidget(m_montant);
}

void LigneTotalPanier::definir(const QString &libelle, const QString &montant, const CouleursEtat *couleurs)
{
    m_libelle->setText(libelle);
    m_montant->setText(montant);
    // A band given no colours keeps those of the previous call.
    if (m_bande && couleurs) {
        // The selector uses the object name, so `cle` must be valid as a style sheet id; it limits
        // the background to the band while its labels stay transparent.
        setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: %3px; }"
                                     " QLabel { color: %4; background: transparent; }")
                          .arg(objectName(), css(couleurs->fond), QString::number(Rayon::petit), css(couleurs->texte)));
    }
}
