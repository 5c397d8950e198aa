// The jobs people hold, and who holds each.
import { StructurePage } from "../departments/structure-page";
import { ROLES } from "../departments/structure-logic";

export default function RolesPage() {
  return <StructurePage kind={ROLES} />;
}
