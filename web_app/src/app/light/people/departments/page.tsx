// The departments of the business, and who is in each.
import { StructurePage } from "./structure-page";
import { DEPARTMENTS } from "./structure-logic";

export default function DepartmentsPage() {
  return <StructurePage kind={DEPARTMENTS} />;
}
