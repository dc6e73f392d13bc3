#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/widgets/Traduisible.h"

#include <nlohmann/json.hpp>

class Fournisseurs;
class QLabel;
class QScrollArea;

// The frame of the pages seen before a session: a header band in the company's colours (logo or initials, name,
// tagline, language chooser, optional back arrow), the screen's content in a centred column of limited width, and a
// footer with the product name at the bottom of the window, or after the content when the page scrolls.
class PagePresentation final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PagePresentation)

public:
    // The page takes ownership of `contenu`.
    PagePresentation(
        Fournisseurs &fournisseurs, QWidget *contenu, int largeurMax, bool fondClair, QWidget *parent = nullptr);
    ~PagePresentation() override;

    // The company look ("nom", "code", "logo", "couleurs"); none when no company is known.
    void definirApparence(std::optional<nlohmann::ordered_json> apparence);
    [[nodiscard]] const std::optional<nlohmann::ordered_json> &apparence() const;
    // With an action, the band shows a back arrow that runs it.
    void definirRetour(std::function<void()> retour);

    [[nodiscard]] QStringList couleurs() const;
    [[nodiscard]] QColor fond() const;
    // The first panel colour made readable on the page: links, focus borders and check boxes take it.
    [[nodiscard]] QColor primaire() const;
    [[nodiscard]] QScrollArea *defilement() const;

protected:
    void changeEvent(QEvent *evenement) override;
    void retranslate(const L &l) override;
    void showEvent(QShowEvent *evenement) override;

private:
    class Bandeau;
    void redessiner();

    Fournisseurs &m_fournisseurs;
    const bool m_fondClair;
    std::optional<nlohmann::ordered_json> m_apparence;
    QScrollArea *const m_defilement;
    Bandeau *const m_bandeau;
    QWidget *const m_contenu;
    QLabel *const m_pied;
};
