#pragma once

#include <QRectF>
#include <QWidget>
#include <optional>

class Fournisseurs;
class PhotoArticle;
class QPainter;

// The square thumbnail of an article: its photo from the company's host, rounded, or, without a photo, a square
// tinted with the primary colour holding an inventory icon. UI thread.
class Vignette final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Vignette)

public:
    static constexpr int rayon = 12;

    Vignette(Fournisseurs &fournisseurs, std::optional<QString> photo, int taille, QWidget *parent = nullptr);
    ~Vignette() override;

    [[nodiscard]] const std::optional<QString> &photo() const;
    [[nodiscard]] int taille() const;
    // The photo shown, null without one.
    [[nodiscard]] PhotoArticle *image() const;

    // The place of an article without a photo: a rounded area tinted with the primary colour at `opacite`, an
    // inventory icon of side `icone` in its centre. Shared with the views that paint articles themselves.
    static void peindreSansPhoto(QPainter &p, const QRectF &zone, qreal rayon, qreal opacite, int icone);

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    // The photo under the session's current company code (empty when signed out).
    void placerPhoto();

    Fournisseurs &m_fournisseurs;
    const std::optional<QString> m_photo;
    const int m_taille;
    PhotoArticle *m_image = nullptr;
};
