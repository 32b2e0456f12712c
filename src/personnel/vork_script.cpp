#include "personnel/vork_script.h"

namespace vork {

void VorkScript::Describe(TypeBuilder<VorkScript>& type) {
  type.Field("speed", &VorkScript::speed)
      .Field("hitDmg", &VorkScript::hitDmg)
      .Field("accuracy", &VorkScript::accuracy)
      .Field("attackRange", &VorkScript::attackRange)
      .Field("playerPos2", &VorkScript::playerPos2)
      .Field("whichIgnore", &VorkScript::whichIgnore)
      .Field("dontGoAround", &VorkScript::dontGoAround)
      .Field("dontAttack", &VorkScript::dontAttack)
      .Field("goesAroundVork", &VorkScript::goesAroundVork)
      .Field("isTheOneTaking", &VorkScript::isTheOneTaking);
}

}  // namespace vork
