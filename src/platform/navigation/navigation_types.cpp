/*
 * Binds the navigation components to their registered names and to member pointers of their
 * authored fields. Members left out of a chain, such as the surface's methods or a spline's cached
 * table, are not registered here.
 */
#include "platform/navigation/navigation_types.h"

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/spline_path.h"
#include "platform/scene/reflection/type_info.h"

namespace platform {

void RegisterNavigationTypes() {
    Register<NavMeshAgent>("NavMeshAgent", "Oilport.Platform.NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
    Register<NavMeshSurface>("NavMeshSurface", "Oilport.Platform.NavMeshSurface")
        .Field("size", &NavMeshSurface::size)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("vehicleRadius", &NavMeshSurface::vehicleRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("cellSize", &NavMeshSurface::cellSize);
    Register<NavMeshHole>("NavMeshHole", "Oilport.Platform.NavMeshHole")
        .Field("center", &NavMeshHole::center)
        .Field("size", &NavMeshHole::size);
    // Only the three inputs of the curve are listed. The sampled table is derived from them and
    // rebuilt when they differ, so it needs no registration.
    Register<SplinePath>("SplinePath", "Oilport.Platform.SplinePath")
        .Field("controlPoints", &SplinePath::controlPoints)
        .Field("smooth", &SplinePath::smooth)
        .Field("samplesPerSegment", &SplinePath::samplesPerSegment);
}

}  // namespace platform
