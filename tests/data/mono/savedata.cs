// Reference reader and writer of the save record, run by the save interoperability test.
//   write FILE NAME=VALUE...   serialise a record with these values
//   read FILE                  deserialise and print one NAME=VALUE line per field
//   time FILE COUNT            deserialise FILE and serialise its record COUNT times each, after
//                              as many rounds unmeasured; print "read NS" and "write NS", the mean
//                              nanoseconds of one, each from and into a stream in memory
// Tables are "LENGTH:i,j,..." (the indices that are true), the list is "a,b,...".
using System;
using System.Collections;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

public class Global {
    [Serializable]
    public class SaveData {
        public bool[] hit_arr;
        public bool[] obj_eff_arr1;
        public bool[] obj_arr;
        public bool[] seen_arr;
        public bool[] code_arr;
        public bool[] door_arr;
        public bool[] book_arr;
        public ArrayList inv_arr;
        public bool resume;
        public int Coins;
        public int progress_count;
        public bool video_activated;
        public bool area_activated;
        public bool book_activated;
    }
}

// The stream names whatever library its writer chose; bind the record to this program's type.
sealed class AnyLibrary : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        return typeName == "Global+SaveData" ? typeof(Global.SaveData) : null;
    }
}

static class Program {
    static readonly string[] names = {
        "hit_arr", "obj_eff_arr1", "obj_arr", "seen_arr", "code_arr", "door_arr", "book_arr",
        "inv_arr", "resume", "Coins", "progress_count", "video_activated", "area_activated",
        "book_activated"};

    static void Set(Global.SaveData d, string assignment) {
        int eq = assignment.IndexOf('=');
        FieldInfo f = typeof(Global.SaveData).GetField(assignment.Substring(0, eq));
        string v = assignment.Substring(eq + 1);
        if (f.FieldType == typeof(bool[])) {
            string[] parts = v.Split(':');
            var table = new bool[int.Parse(parts[0])];
            foreach (string i in parts[1].Split(new[] {','}, StringSplitOptions.RemoveEmptyEntries))
                table[int.Parse(i)] = true;
            f.SetValue(d, table);
        } else if (f.FieldType == typeof(ArrayList)) {
            var list = new ArrayList();
            foreach (string i in v.Split(new[] {','}, StringSplitOptions.RemoveEmptyEntries))
                list.Add(int.Parse(i));
            f.SetValue(d, list);
        } else if (f.FieldType == typeof(bool)) {
            f.SetValue(d, v == "true");
        } else {
            f.SetValue(d, int.Parse(v));
        }
    }

    static string Show(object v) {
        if (v is bool[] table) {
            var set = new ArrayList();
            for (int i = 0; i < table.Length; ++i)
                if (table[i]) set.Add(i.ToString());
            return table.Length + ":" + string.Join(",", (string[])set.ToArray(typeof(string)));
        }
        if (v is ArrayList list) {
            var items = new string[list.Count];
            for (int i = 0; i < list.Count; ++i) items[i] = ((int)list[i]).ToString();
            return string.Join(",", items);
        }
        if (v is bool b) return b ? "true" : "false";
        return v.ToString();
    }

    static int Main(string[] args) {
        if (args.Length >= 2 && args[0] == "write") {
            var d = new Global.SaveData();
            for (int i = 2; i < args.Length; ++i) Set(d, args[i]);
            using (var file = File.Create(args[1])) new BinaryFormatter().Serialize(file, d);
            return 0;
        }
        if (args.Length == 2 && args[0] == "read") {
            var formatter = new BinaryFormatter { Binder = new AnyLibrary() };
            Global.SaveData d;
            using (var file = File.OpenRead(args[1])) d = (Global.SaveData)formatter.Deserialize(file);
            foreach (string name in names)
                Console.Out.Write(name + "=" + Show(typeof(Global.SaveData).GetField(name).GetValue(d)) + "\n");
            return 0;
        }
        if (args.Length == 3 && args[0] == "time") {
            byte[] bytes = File.ReadAllBytes(args[1]);
            int count = int.Parse(args[2]);
            var formatter = new BinaryFormatter { Binder = new AnyLibrary() };
            object d = null;
            var sink = new MemoryStream();
            double read = 0, write = 0;
            for (int round = 0; round < 2; ++round) {
                var clock = Stopwatch.StartNew();
                for (int i = 0; i < count; ++i) d = formatter.Deserialize(new MemoryStream(bytes));
                read = clock.Elapsed.TotalMilliseconds * 1e6 / count;
                clock.Restart();
                for (int i = 0; i < count; ++i) {
                    sink.SetLength(0);
                    new BinaryFormatter().Serialize(sink, d);
                }
                write = clock.Elapsed.TotalMilliseconds * 1e6 / count;
            }
            var invariant = System.Globalization.CultureInfo.InvariantCulture;
            Console.Out.Write("read " + read.ToString("R", invariant) + "\nwrite " +
                              write.ToString("R", invariant) + "\n");
            return 0;
        }
        Console.Error.WriteLine("usage: savedata.exe write FILE NAME=VALUE... | read FILE | time FILE COUNT");
        return 2;
    }
}
