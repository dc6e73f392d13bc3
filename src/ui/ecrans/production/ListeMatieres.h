#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/ConditionnementsTable.h"

class ChampTexte;
class Fournisseurs;
class L;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The raw materials of a batch sheet, one row each in entry order (an article at most once), with the picker that
// adds more. A row shows the material's picture and name and what the sheet asks of it. UI thread.
class ListeMatieres final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListeMatieres)

public:
    enum class Saisie {
        // The planning of a batch: the quantity and the unit price in `devise`; a row can be removed.
        Prevision,
        // What a running batch consumed: the quantity in the row's packaging, beside the stock of `agenceId`.
        Consommation,
    };

    struct Matiere {
        Article article;
        Conditionnement conditionnement;
        QWidget *rangee = nullptr;
        ChampTexte *quantite = nullptr;
        // Prevision only.
        ChampTexte *prix = nullptr;
        QToolButton *retirer = nullptr;
        // Consommation only: the agency's stock in base units, as read.
        QLabel *stock = nullptr;
        QString quantiteStock;
    };

    ListeMatieres(Fournisseurs &fournisseurs,
        Saisie saisie,
        QString devise,
        std::optional<QString> agenceId,
        QWidget *parent = nullptr);
    ~ListeMatieres() override;

    [[nodiscard]] const std::vector<Matiere> &matieres() const;
    // The article ids of the rows, in order.
    [[nodiscard]] QStringList articles() const;

    // Opens the raw-material picker without the listed materials and adds what it answers, each in its base
    // packaging.
    QCoro::Task<> choisir();
    // A row for the article in that packaging (its base one without), unless it is listed or no longer on the
    // device.
    QCoro::Task<> ajouter(QString articleId, std::optional<QString> conditionnementId);
    void retirer(const QString &articleId);
    void retranslate(const L &l);

Q_SIGNALS:
    // A row came or went, or a quantity or a price was typed.
    void change();

private:
    void ajouterRangee(const Article &article, const Conditionnement &conditionnement);
    void libeller(const Matiere &matiere, const L &l) const;
    QCoro::Task<> lireStock(QString articleId);

    Fournisseurs &m_fournisseurs;
    const Saisie m_saisie;
    const QString m_devise;
    const std::optional<QString> m_agenceId;
    QVBoxLayout *const m_disposition;
    std::vector<Matiere> m_matieres;
};
