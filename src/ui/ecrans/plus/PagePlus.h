#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class Fournisseurs;
class L;
class QScrollArea;
template <class T> class Vivant;
struct Article;
struct MetaData;
struct Solde;
struct Vente;

// The page of the "Plus" tab: a header with a button to the synchronisation screen, the card of who is logged in
// and where, and three sections of entries to every screen without a tab of its own, chosen by rights, company
// type and currencies. The sales card, the stock, synchronisation and rate entries carry live figures. Rebuilt
// whenever a value it follows changes. UI thread.
class PagePlus final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PagePlus)

public:
    explicit PagePlus(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~PagePlus() override;

    // The object names of the big cards and entries shown, in order.
    [[nodiscard]] QStringList entrees() const;
    // Pushes a new full-screen page over the home shell; its result is ignored.
    void ouvrir(const std::function<QWidget *()> &fabrique);

protected:
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void reconstruire();
    void construire();
    void actualiserVentes();
    void actualiserAlertes();
    void actualiserDerniereSynchro();

    Fournisseurs &m_fournisseurs;
    QScrollArea *const m_defilement;
    QWidget *m_contenu = nullptr;
    Vivant<std::vector<Vente>> *m_ventes = nullptr;
    Vivant<std::vector<std::tuple<Article, Solde>>> *m_soldes = nullptr;
    Vivant<std::optional<MetaData>> *m_derniereSynchro = nullptr;
};
