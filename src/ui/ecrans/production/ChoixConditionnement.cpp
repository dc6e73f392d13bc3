/*
 * Shows packagings by name in a combo box and reports the id the user picks. Entry i of the box
 * stands for element i of m_conditionnements, so the two are always refilled together. A pick
 * travels from the box's index signal to m_choisi and out through choisiChange; a refill sets
 * m_choisi without emitting.
 */
#include "ui/ecrans/production/ChoixConditionnement.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "ui/widgets/CadreChamp.h"
#include "ui/widgets/LibelleChamp.h"
#include "ui/widgets/ListeDeroulante.h"

ChoixConditionnement::ChoixConditionnement(const QString &cle, QWidget *parent)
    : QWidget(parent)
    , m_libelle(new LibelleChamp(this))
    , m_liste(new ListeDeroulante)
{
    setObjectName(QStringLiteral("champ_") + cle);
    m_liste->setObjectName(cle);
    m_liste->setFrame(false);
    m_liste->setMinimumHeight(44);
    auto *cadre = new CadreChamp(m_liste, QString(), this);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    colonne->addWidget(m_libelle);
    colonne->addWidget(cadre);
    connect(m_liste, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_remplissage || index < 0 || index >= int(m_conditionnements.size()))
            return;
        m_choisi = m_conditionnements.at(std::size_t(index)).id;
        Q_EMIT choisiChange(m_choisi);
    });
}

ChoixConditionnement::~ChoixConditionnement() = default;

void ChoixConditionnement::definirLibelle(const QString &libelle)
{
    m_libelle->definir(libelle, false);
}

void ChoixConditionnement::definirConditionnements(
    std::vector<Conditionnement> conditionnements, std::optional<QString> choisi)
{
    // QComboBox selects its first entry when an empty list is filled and signals it; unguarded,
    // that would replace the given choice with the first packaging.
    m_remplissage = true;
    m_conditionnements = std::move(conditionnements);
    m_choisi = std::move(choisi);
    m_liste->clear();
    int index = -1;
    for (std::size_t i = 0; i < m_conditionnements.size(); ++i) {
        m_liste->addItem(m_conditionnements[i].nom);
        // With duplicate ids the first match is kept.
        if (m_choisi && m_conditionnements[i].id == *m_choisi && index < 0)
            index = int(i);
    }
    // Index -1 shows no choice, yet m_choisi still holds the given id, so choisi() can answer an
    // id that is not listed.
    m_liste->setCurrentIndex(index);
    m_remplissage = false;
}

const std::vector<Conditionnement> &ChoixConditionnement::conditionnements() const
{
    return m_conditionnements;
}

const std::optional<QString> &ChoixConditionnement::choisi() const
{
    return m_choisi;
}

QComboBox *ChoixConditionnement::liste() const
{
    return m_liste;
}
