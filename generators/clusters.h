// Clusters: equal discs of planets, one in each cell of a grid, or set around a large circle.
#pragma once
#include <cstdint>

// Clusters over the area (0, 0) .. (lengthX, lengthY), one in each cell of a grid of strips.
double GenerateClusters(int32_t clusters, int32_t clusterRadius, int32_t lengthX, int32_t lengthY);

// Clusters at equal angles on the circle of circleRadius around (0, 0), with a centre disc when filled.
double GenerateClustersInCircle(int32_t clusters, int32_t clusterRadius, int32_t centreRadius,
                                int32_t circleRadius, bool filled);
