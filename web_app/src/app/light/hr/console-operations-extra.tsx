// The Operations section's second card: the leave queue with its threads, the
// self-service preview, shift planning, and benefits and reviews.
import type { PageAccount } from "@web/lib/page-kit/data";
import type { ConsoleWorkspace, QueueItem } from "./console-logic";
import { LeaveQueue } from "./console-leave-thread";
import { BenefitsReviews, ShiftPlanning } from "./console-planning";
import { SelfServicePreview } from "./console-self-service";
import type { HrEmployee } from "./hr-logic";

export function OperationsExtras({ account, w, ids, dept, people, queue, today, schedule }: {
  account: PageAccount;
  w: ConsoleWorkspace;
  ids: ReadonlySet<string>;
  dept: string;
  people: readonly HrEmployee[];
  queue: readonly QueueItem[];
  today: string;
  schedule: () => void;
}) {
  const leave = queue.flatMap((q) => (q.kind === "leave" ? [q.row] : []));
  return (
    <section className="vek-hr-card" aria-label="Leave and planning">
      <div className="vek-hrc-two">
        <LeaveQueue account={account} requests={leave} />
        <SelfServicePreview account={account} people={people} />
      </div>
      <div className="vek-hrc-two">
        <ShiftPlanning w={w} ids={ids} dept={dept} today={today} schedule={schedule} />
        <BenefitsReviews w={w} ids={ids} />
      </div>
    </section>
  );
}
