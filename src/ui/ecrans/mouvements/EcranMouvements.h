#pragma once

#include <QCoroTask>
#include <optional>

#include "domaine/PeriodeMouvements.h"
#include "donnees/api/FiltreMouvements.h"
#include "donnees/api/PageMouvements.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class Fournisseurs;
class ModeleMouvements;
class RangeeEmpilable;
class QFrame;
class QLabel;
class QListView;
class QToolButton;
class RangeePuces;

// The stock movements the server recorded, all of them or one article's, filtered by direction and period, page by
// page, with the server's totals of the selection; exported as a PDF or spreadsheet file that the server builds and
// handed to the share sheet. Everything comes from the server; nothing is kept locally. No title bar of its own: a
// tab of the home screen, or the body of a titled page. UI thread.
//
// The list shows one selection (direction, period, article) at a time: a new selection drops the rows, the totals
// and the "more" flag at once and loads its first page; an answer that arrives for an older selection is dropped,
// and "Voir plus" continues only the selection it belongs to.
class EcranMouvements final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranMouvements)

public:
    EcranMouvements(Fournisseurs &fournisseurs, std::optional<QString> articleId, QWidget *parent = nullptr);
    ~EcranMouvements() override;

    [[nodiscard]] const QString &type() const;
    // The article whose movements are shown; none for every article.
    [[nodiscard]] const std::optional<QString> &articleId() const
    {
        return m_articleId;
    }
    [[nodiscard]] const QString &periode() const;
    // The days of the current period; none for the whole history.
    [[nodiscard]] std::optional<IntervalleJours> intervalle() const;
    [[nodiscard]] const std::optional<PageMouvements::Totaux> &totaux() const;
    [[nodiscard]] bool encore() const;
    [[nodiscard]] bool chargement() const;
    [[nodiscard]] const std::optional<QString> &erreur() const;
    [[nodiscard]] const std::optional<QString> &exportEnCours() const;
    [[nodiscard]] ModeleMouvements *modele() const;

    // "tous", "entrees" or "sorties": a new selection.
    void choisirType(const QString &type);
    // A period code; "autre" first asks for a range, and a cancelled picker changes nothing.
    QCoro::Task<> choisirPeriode(QString code);
    // The first page of the current selection again (the pull-down of a touch screen).
    void actualiser();
    // The next page of the current selection.
    void voirPlus();
    // Exports the current selection as "pdf" or "xlsx" and hands the file to the share sheet.
    QCoro::Task<> exporter(QString format);

protected:
    void retranslate(const L &l) override;

private:
    void nouvelleSelection();
    void surConnexion();
    QCoro::Task<> charger(bool suite);
    [[nodiscard]] FiltreMouvements filtre(const std::optional<IntervalleJours> &intervalle) const;
    [[nodiscard]] QDate aujourdhui() const;
    [[nodiscard]] bool connecte() const;
    void actualiserEtat();

    Fournisseurs &m_fournisseurs;
    const std::optional<QString> m_articleId;
    QLabel *const m_titre;
    QToolButton *const m_actualiser;
    Bouton *const m_exportPdf;
    Bouton *const m_exportTableur;
    RangeePuces *const m_types;
    RangeePuces *const m_periodes;
    RangeeEmpilable *const m_dates;
    Bouton *const m_du;
    Bouton *const m_au;
    QWidget *const m_totaux;
    QLabel *const m_titreEntrees;
    QLabel *const m_valeurEntrees;
    QLabel *const m_titreSorties;
    QLabel *const m_valeurSorties;
    QListView *const m_liste;
    ModeleMouvements *const m_modele;
    QLabel *const m_erreur;
    QLabel *const m_aucun;
    Bouton *const m_chargementRoue;
    Bouton *const m_voirPlus;
    QLabel *const m_horsLigne;

    QString m_type = QStringLiteral("tous");
    QString m_periode;
    std::optional<IntervalleJours> m_plage;
    int m_page = 0;
    bool m_encore = false;
    std::optional<PageMouvements::Totaux> m_totauxSelection;
    bool m_occupe = false;
    std::optional<QString> m_messageErreur;
    // The current selection's first load has started; a selection made offline loads when the connection comes.
    bool m_demarre = false;
    std::optional<QString> m_export;
    // Bumped by every new selection; a load belongs to the selection it started under.
    int m_selection = 0;
};
