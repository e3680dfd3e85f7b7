#include "scene/register_types.hpp"

#include "scene/Auto_Align.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/Property.hpp"
#include "scene/SimpleRectangle.hpp"
#include "scene/particle_size_change.hpp"

namespace scene {

void register_types(platform::Registry& r) {
    r.add<Property>("Property");
    r.add<Custom_Script>("Custom_Script");
    r.add<SimpleRectangle>("SimpleRectangle");
    r.add<Auto_Align>("Auto_Align");
    r.add<particle_size_change>("particle_size_change");
}

}  // namespace scene
