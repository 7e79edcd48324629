// The constellation layers of a chart: the figure lines (dotted), the boundary
// polygons (solid) and the three-letter labels, the last written at the
// CONST.DAT positions or, for six constellations, at fixed positions.
#pragma once

namespace chart {

// Which segments or polygons a pass draws.
enum class Selection { All, Current };

// Whether a figure segment's or boundary vertex's constellation byte is taken
// by the selection for the CurrentConstellation in force.
bool FigureTaken(Selection selection, int index);
bool BoundaryTaken(Selection selection, int code);  // Serpens 75 also takes 88

void DrawFigureLines(Selection selection, int colour);
void DrawBoundaries(Selection selection, int colour);
void DrawConstellationLabels();
void DrawOverrideLabel(int index);  // one of the seven indices of the table

}  // namespace chart
