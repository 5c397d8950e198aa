// How the EFRIS page's sections run an action: a key for the busy button, the
// write, the failure text, and the notice made from the answer.
import type { WriteAnswer } from "@ui/api";

export type Act = <T>(key: string, send: () => Promise<WriteAnswer<T>>, failed: string, result: (data: T | null) => string | null) => Promise<boolean>;

export interface SectionProps {
  busy: string | null;
  act: Act;
}
