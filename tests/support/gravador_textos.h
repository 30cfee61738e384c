#pragma once

// A paint device that records the texts painted on it, where they stand and in which colour,
// and paints nothing: a test paints a sheet's content on it and reads what the user would
// read, in place of comparing pixels.

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QTextItem>

#include <climits>
#include <vector>

namespace ov::teste {

struct TTextoGravado {
    QString Texto;
    QPointF Ponto;  // the start of its baseline
    QColor Cor;
    QFont Fonte;
};

class TMotorGravador : public QPaintEngine {
public:
    TMotorGravador() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawTextItem(const QPointF& ponto, const QTextItem& item) override {
        Textos.push_back({item.text(), ponto, painter()->pen().color(), item.font()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<TTextoGravado> Textos;
};

// largura pixels wide and as tall as any content, at 96 dpi.
class TGravador : public QPaintDevice {
public:
    explicit TGravador(int largura) : FLargura(largura) {}
    QPaintEngine* paintEngine() const override { return &FMotor; }
    const std::vector<TTextoGravado>& Textos() const { return FMotor.Textos; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return FLargura;
            case PdmHeight:
                return 100000;
            case PdmWidthMM:
                return FLargura * 254 / 960;
            case PdmHeightMM:
                return 100000 * 254 / 960;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    int FLargura;
    mutable TMotorGravador FMotor;
};

}  // namespace ov::teste
